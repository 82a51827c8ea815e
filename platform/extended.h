#pragma once
// Extended-precision arithmetic as the original's x87 unit did it: values formed on the
// way are long double (64-bit significand, round to nearest); a value is rounded to
// double only where it is stored. Invalid operations, division by zero and overflow
// raise errors; underflow and inexact results pass silently.
#include <cmath>

#include "platform/errors.h"

namespace plat {

static_assert(sizeof(long double) > sizeof(double), "needs x87 extended precision");

// Rounds to double as a store does; a finite value beyond the double range, or an
// infinite one, raises EOverflow.
inline double Guardar(long double v) {
  const double d = static_cast<double>(v);
  if (std::isinf(d)) throw EOverflow();
  if (std::isnan(d)) throw EInvalidOp();
  return d;
}

// a / b: 0/0 raises EInvalidOp, x/0 raises EZeroDivide.
inline long double Dividir(long double a, long double b) {
  if (b == 0) {
    if (a == 0 || std::isnan(a)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return a / b;
}

}  // namespace plat
