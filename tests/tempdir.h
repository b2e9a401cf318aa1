// The test kit's temporary folder; new tests include tests/kit/tempdir.h.
#pragma once

#include "tests/kit/tempdir.h"
