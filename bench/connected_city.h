#pragma once
// A city where every stop can reach every other, for the journey search:
// stops on a square grid, lines along its rows and columns that cross one
// another, express lines along every 20th row and column that call at every
// 10th stop, and radial lines from the centre that meet there.
//
//   stop (x, y) of a W x W grid is number y * W + x + 1 (the first N only);
//   local lines: each row and column in pieces of 48 stops, a piece's last
//   stop the next one's first, out and back (95 positions, 2 minutes apart);
//   variant A the whole way, B out only (its row ends), C back only (it
//   starts late: -2 over the way out);
//   express lines: rows and columns 10, 30, 50, ..., every 10th stop, 3
//   minutes apart, out and back;
//   radial lines from the centre along rays spread round it, 48 stops each,
//   out and back, so many that the centre is served by 99 line records;
//   departures from about 5:00, variants and marks in turn: the express
//   and radial lines' tables full (100, 70, 70, 50), every 10, 14, 15 and
//   20 minutes; the local lines' 60, 45, 45 and 30, every 15, 20, 20 and 30
//   minutes (some 25 million calls a working day at 100,000 stops).

#include <cstdint>

#include "network/network.h"

struct ConnectedCity {
    Network network;
    std::int32_t centre = 0;  // the stop of 99 line records
};

ConnectedCity MakeConnectedCity(int stopCount);
