#pragma once

// a × b + c rounded once, as std::fma gives it, in the standard library's
// plain arithmetic alone: so that the same texts give the same digits with
// every C library. MinGW's fma is a bit off in the last place for about one
// sum in seven, and overflows where a × b alone would and a × b + c does not.
namespace numbers {

double multiplyAdd(double a, double b, double c);

}  // namespace numbers
