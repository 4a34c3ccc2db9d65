// The option toolbar module's resources: the toolbar's dialog template and the picture-button
// bitmap, registered under its module handle while it runs.
#pragma once

#include "mfc/resources.h"

const mfc::ResourceSet& tqOptbarResources();
