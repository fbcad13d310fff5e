// Numbers as the shortest decimal text that reads back to the same value (std::to_chars),
// for logs, answers and stored files. Pure functions; safe from any thread.
#pragma once
#include <string>

namespace zv {

// "0.1", "100", "1e+300", "3.4028234663852886e+38"; "inf", "-inf", "nan" for the rest.
std::string ShortestText(double value);
std::string ShortestText(float value);

// The double that the float's shortest text names: 0.1f gives 0.1, not 0.10000000149011612.
// Narrowing it back gives the same float (a double has enough bits for the double rounding).
double ShortestDouble(float value);

}  // namespace zv
