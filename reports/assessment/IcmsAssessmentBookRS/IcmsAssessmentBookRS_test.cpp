// Tests of the RS ICMS assessment book.
