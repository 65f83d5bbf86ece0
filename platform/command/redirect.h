// Redirection and pipes: DOS ran a pipeline one stage after the other through temporary files,
// and so do we.
#pragma once

#include <vector>

#include "platform/command/parse.h"

namespace command {

void runPipeline(const std::vector<Stage>& stages);

}  // namespace command
