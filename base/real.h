#pragma once

// The real type of the programs' speeds: at least 40 significant bits.
using Real = double;
