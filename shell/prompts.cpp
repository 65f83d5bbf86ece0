// The two prompts of the main loop: the password before an icon with access level 'A' runs or
// opens, and the parameter text before a type 'P' icon runs.
#include "common/sections.h"
#include "platform/dos/dos.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr size_t kParameterShown = 24;  // characters of the parameter on the second line

}  // namespace

void DialogBeside(int column, int row, int lines, int textOffset) {
    do {
        InputDialog(column * S.MenuWidth + S.MenuLeft, row, (column + 1) * S.MenuWidth + S.MenuLeft,
                    lines, textOffset);
        // The dialog opens again while the answer runs on past its field
        // (quirk long-dialog-answers).
    } while (S.EditAgain && S.DialogInput != kEscText);
}

int MenuRowY(int k) {
    return k * S.LineHeight - (kBuild.rowPlacementRaised ? S.CharHeight : 0);
}

void AskPassword() {
    S.DialogInput.clear();
    S.PasswordEntry = true;
    S.DialogLines[1].clear();
    // The column holding "Password" is opened beside the prompt.
    S.PointerX = 2 * S.MenuWidth + S.IconWidth;
    S.PointerY = MenuRowY(4);
    ReopenMenu();
    DialogBeside(2, 3, 1, S.ColumnGap - kBuild.dialogOffsetLess * S.CharWidth);
    S.DialogInput = S.DialogInput.substr(0, 3);
    S.PasswordEntry = false;
}

void AskParameter() {
    S.DialogLines[1] = "Add parameters- ";
    dos::TextFile file;
    if (FindCommandSection(".CMD", EntryId(EntryOf(S.SelectedIcon)), file)) {
        // The last line holding %1 and a double quote gives the prompt.
        std::string line;
        while (file.readLine(line, kCmdLineMax) && !zb::beginsWithColon(line)) {
            const size_t quote = line.find('"');
            if (line.find('%') != std::string::npos && quote != std::string::npos)
                S.DialogLines[1] = line.substr(quote + 1, kCmdLineMax);
        }
    }
    // Read only: closing can lose nothing, and a file that never opened only says so. After a
    // read error the prompt is the last one found before it.
    static_cast<void>(file.close());
    S.DialogInput.clear();
    S.DialogLines[2].clear();
    const size_t quote = S.DialogLines[1].find('"');
    if (quote != std::string::npos) S.DialogLines[1].erase(quote, 1);
    do {
        InputDialog(2 * S.MenuWidth, 2, 5 * S.MenuWidth, 2, S.ColumnGap);
        const size_t size = S.DialogInput.size();
        S.DialogLines[2] =
            size > kParameterShown ? S.DialogInput.substr(size - kParameterShown) : S.DialogInput;
    } while (S.EditAgain);
}

}  // namespace shell
