#pragma once

// a × b + c rounded once, as std::fma gives it, in the standard library's
// plain arithmetic alone: so that the same texts give the same digits with
// every C library, among them MinGW's, whose fma rounds through a long
// double, and beyond the largest double, where a × b alone would overflow
// and a × b + c does not.
namespace numbers {

double multiplyAdd(double a, double b, double c);

}  // namespace numbers
