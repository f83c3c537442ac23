// Nothing: the target that owns a precompiled header needs one source of its own.
