// Tests of the ICMS assessment book of the other states.
#include <gtest/gtest.h>
