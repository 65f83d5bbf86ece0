// The constants the zb_h executable is built with.
#include "shell/builds/zb_h.h"

namespace shell {

const BuildConstants& kBuild = kZbH;

}  // namespace shell
