// ZBEDIT: the picture editor.
#include "editor/editor.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBEDIT");
    editor::editorMain();
}
