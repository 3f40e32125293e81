#pragma once
// The direct connection search over the literal reader, as its algorithm is
// written, for comparison only.

#include <vector>

#include "bench/literal_plik.h"
#include "search/polaczenia.h"

std::vector<Znalezione> LiteralFindDirectConnections(LiteralPlik& plik, const StopRecord& start,
                                                     const StopRecord& destination);
