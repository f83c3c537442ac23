// The exits register as the host runs it, on fixture databases built here.
#include <gtest/gtest.h>
