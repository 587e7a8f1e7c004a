/*
 * Attaches the session's own backend to the console for the session's lifetime, and turns the
 * exceptions that stop a body early into outcomes.
 */
#include "pulldown_testing/headless_session.h"

namespace pulldown::testing {

HeadlessSession::HeadlessSession() {
  console::UseBackend(backend_);
}

HeadlessSession::~HeadlessSession() {
  console::DetachBackend(backend_);
}

void HeadlessSession::Reattach() {
  const int mode = backend_.TextMode();
  const bool mouse = backend_.HasMouse();
  // The assignment replaces mode and mouse too, so both are read before it and set again before
  // the backend is attached.
  backend_ = console::HeadlessBackend();
  backend_.SetTextMode(mode);
  backend_.SetMouseInstalled(mouse);
  console::UseBackend(backend_);
}

RunOutcome HeadlessSession::Run(const std::function<int()>& body) {
  try {
    return {RunOutcome::Kind::Returned, body(), {}};
  } catch (const console::ScriptExhausted&) {
    return {RunOutcome::Kind::WaitingForInput, 0, {}};
  } catch (const console::ProgramEnded& ended) {
    return {RunOutcome::Kind::Ended, ended.exitCode, ended.message};
  }
}

}  // namespace pulldown::testing
