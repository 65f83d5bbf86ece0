// PKUNZIP: the distribution disk's archiver.
//
//   PKUNZIP [-o] ARCHIVE   extracts every member of ARCHIVE into the current directory;
//                          -o overwrites existing files, without it they are skipped
#include <string>

#include "platform/archiver/extract.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "PKUNZIP");
    bios::writeLine("PKUNZIP  Extract Utility  (ZENOBAR 2.3 distribution disk)");
    bool overwrite = false;
    std::string archive;
    for (int i = 1; i <= dos::paramCount(); ++i) {
        const std::string p = dos::paramStr(i);
        if ((p[0] == '-' || p[0] == '/') && p.size() == 2 && (p[1] == 'o' || p[1] == 'O')) {
            overwrite = true;
        } else if (p[0] == '-' || p[0] == '/' || !archive.empty()) {
            bios::writeLine("PKUNZIP: Bad or illegal parameter: " + p);
            bios::writeLine("Usage: PKUNZIP [-o] zipfile");
            dos::halt(archiver::kBadParameters);
        } else {
            archive = p;
        }
    }
    if (archive.empty()) {
        bios::writeLine("Usage: PKUNZIP [-o] zipfile");
        dos::halt(archiver::kBadParameters);
    }
    // Our choice (quirk pkunzip).
    dos::halt(archiver::extractArchive(archive, overwrite));
}
