// The constants the zb_c executable is built with.
#include "shell/builds/zb_c.h"

namespace shell {

const BuildConstants& kBuild = kZbC;

}  // namespace shell
