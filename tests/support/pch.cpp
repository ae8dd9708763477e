// The translation unit that carries the test binaries' precompiled GoogleTest headers.
