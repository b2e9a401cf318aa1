// Where a shared library or program lies, so that its data files can be found beside it.
#pragma once

#include <string>

#include "support/koexport.h"

// Full path of the shared library or program that holds `address`; empty when unknown.
KO_EXPORT std::string KoModulePath(const void* address);
// Directory of that module, ending in "/"; empty when unknown.
KO_EXPORT std::string KoModuleDir(const void* address);
