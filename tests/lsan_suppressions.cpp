// What LeakSanitizer is told of in the test binary (the sanitizer build): the libraries' own
// allocations that are not the project's to free.
//
// SEP 1.2.1 (libsep0) loses a few blocks of 12 bytes allocated inside sep_extract that
// sep_catalog_free does not free, on the detection tests' photographs with spikes (some 200
// bytes a photograph); fontconfig keeps the font cache it fills for cairo's text until the
// process ends (the printed pages' tests); cfitsio 4.2 loses 8 bytes in its HCOMPRESS decoder on
// each damaged tile it refuses (the compressed FITS tests).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsep.so\nleak:libfontconfig.so\nleak:libcfitsio.so\n";
}
