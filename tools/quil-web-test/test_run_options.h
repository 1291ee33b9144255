// The words of the page's test mode: the query's seed, fps, key, option and
// frames, as the headless renderer takes them on its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/headless-run/run_options.h"

// The options of words such as {"--seed", "1", "--key", "0:space"}, or
// nothing with the reason in error.
std::optional<RunOptions> ParseTestRunOptions(const std::vector<std::string>& words,
                                              std::string* error);
