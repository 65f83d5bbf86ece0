// ZBINST: the answers to the installation questions, shared by the installation flow, the
// start-up batch files and the update of an older installation.
#pragma once

#include <string>

namespace install {

struct InstallStateRecord {
    std::string destDrive = "C:";        // DestDrive: letter and colon
    std::string installSubdir = "\\ZB";  // InstallSubdir: always begins with a backslash
    char autoexecAnswer = 'Y';           // AutoexecAnswer: 'Y' or 'N'
    std::string sourcePath = "A:\\";  // SourcePath: the distribution disk, letter, colon, backslash
    int displayNumber = 0;            // DisplayNumber: 1 Hercules, 2 CGA, 3 EGA, 4 VGA
    int installOption = 0;            // InstallOption: 1 complete, 2 reinstall, 3 update, 4 quit
};
extern InstallStateRecord InstallState;
inline InstallStateRecord& S = InstallState;

// The display letter of DisplayNumber: H, G, E, V.
char displayLetter();
// DestDrive + InstallSubdir: "C:\ZB".
std::string installationDir();
// Makes a directory current; a failure ends ZBINST with the run-time error report.
void enterDirectory(const std::string& dir);

// Start-up batch files.
void CreateStartupBatch();  // ZB.BAT in the current (installation) directory
void EditAutoexec();        // DestDrive + "\AUTOEXEC.BAT"
void WriteAutoexecAdvice();

// Update of an older installation, with the installation directory current.
// True, and said so, when the installation is of this version already (a nine-character root
// page header ending in "230"): 2.1's decimal reading would take its hexadecimal codes apart.
// An update that was interrupted once its plan was made is never refused.
bool RefuseCurrentInstallation();
void UpdateInstallation();  // option 3
void ConvertOldBatch();     // option 2: a 2.1 ZB.BAT in DestDrive's root
// The update's folder of an interrupted update, with what it holds, goes (a complete
// installation makes every file anew, and the update's plan must not be carried out over it).
void DiscardUpdate();

}  // namespace install
