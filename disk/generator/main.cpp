// ZBDISK: writes the distribution disk's pictures and data files into the current directory:
// ZB_{D}.APP, ZB_{D}.SUB, ZB_{D}.CUR and ZB_{D}.LGO (wide shape) for the displays G, H, E and
// V, the icon library's pictures, ZBHELP.DAT and the menu database the installer copies. Runs
// at build time on offscreen pages; no window opens (quirk zbdisk-stage).
//
// ZBDISK --hicolor FOLDER writes the desktop's application icons into the hicolor folders of
// FOLDER instead (FOLDER/NxN/apps/zenobar.png).
#include <iostream>
#include <string>

#include "common/display.h"
#include "common/picture.h"
#include "disk/generator/app_icon.h"
#include "disk/generator/canvas.h"
#include "disk/generator/database.h"
#include "disk/generator/help.h"
#include "disk/generator/pictures.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"

namespace {

using disk::DiskDisplay;

struct Piece {
    zb::PictureKind kind;
    void (*draw)(const DiskDisplay&, int, int);
};
constexpr Piece kPieces[] = {
    {zb::PictureKind::kApplication, disk::DrawApplication},
    {zb::PictureKind::kSubMenu, disk::DrawSubMenu},
    {zb::PictureKind::kPointer, disk::DrawPointer},
    {zb::PictureKind::kLogoWide, disk::DrawLogo},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--hicolor") {
        std::string error;
        if (disk::WriteAppIcons(argv[2], error)) return 0;
        std::cerr << "zbdisk: " << error << "\n";
        return 1;
    }
    dos::init(argc, argv, "ZBDISK");
    for (const DiskDisplay& display : disk::kDiskDisplays) {
        disk::StartDisplay(display);
        const zb::DisplayInfo& info = *zb::findDisplay(display.letter);
        for (const Piece& piece : kPieces) {
            const zb::PictureSize size = zb::pictureSize(piece.kind, info);
            piece.draw(display, size.width, size.height);
            disk::Save(zb::standardFileName(piece.kind, display.letter), size.width, size.height);
        }
        const zb::PictureSize icon = zb::pictureSize(zb::PictureKind::kIcon, info);
        for (const disk::LibraryIcon& library : disk::kLibraryIcons) {
            library.draw(display, icon.width, icon.height);
            disk::Save(zb::iconFileName(library.name, display.letter), icon.width, icon.height);
        }
        graph::closeGraph();
    }
    disk::WriteHelp();
    disk::WriteDatabase();
    dos::halt(0);
}
