# Writes the few folders and files the page's directory viewer lists: cmake -DDIR=... -P this.
# They are the entries the programs' tests list, so the page's listing is a golden screen too.
file(REMOVE_RECURSE ${DIR})
file(WRITE ${DIR}/README "Pulldown in the browser: these files are built into the page.\n")
file(WRITE ${DIR}/ALPHA.TXT "A menu bar, pull-down boxes and pop-up lists.\n")
file(WRITE ${DIR}/BETA.DAT "10 20 30 40\n")
file(WRITE ${DIR}/GAMMA.C "int main(void) { return 0; }\n")
file(WRITE ${DIR}/ZETA.BIN "\n")
file(WRITE ${DIR}/DOCS/KEYS.TXT "Alt and a letter opens a box; Esc closes it.\n")
file(WRITE ${DIR}/DOCS/MOUSE.TXT "Press on a title and drag down a box.\n")
