#pragma once

#include "builder/Menu.hpp"
#include "console/base/Clock.hpp"
