// Logo mode: the two shapes of the logo, each with its own arrangement of picture, grid and
// palette; the shape comes from the file and changes with "Logo Shape".
#include "editor/editor.h"

namespace editor {

void applyLogoGeometry() {
    const LogoGeometry g =
        logoGeometry(*S.display, S.logoShape, {S.ux, S.uy, S.sx, S.sy}, S.maxX, S.panelX);
    S.pictureW = g.width;
    S.pictureH = g.height;
    S.pictureX = g.pictureX;
    S.pictureY = g.pictureY;
    S.gridX = g.gridX;
    S.gridY = g.gridY;
    S.paletteX = g.paletteX;
    S.paletteY = g.paletteY;
}

void toggleLogoShape() {
    S.logoShape = S.logoShape == zb::LogoShape::kWide ? zb::LogoShape::kTall : zb::LogoShape::kWide;
    S.redrawRequested = true;
    closeMenus();
}

}  // namespace editor
