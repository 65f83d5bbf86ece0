// The constants the zb_g executable is built with.
#include "shell/builds/zb_g.h"

namespace shell {

const BuildConstants& kBuild = kZbG;

}  // namespace shell
