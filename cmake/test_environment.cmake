# Read by ctest before it runs any test (a test include file of tests/), so
# every test process inherits what it sets.
#
# glibc's heap in transparent huge pages, where the system offers them on
# request: a headless start of the game touches some 30 MB, mostly pictures
# and sounds as they are decoded, and on a virtual machine, where a page fault
# is dear, one fault per 2 MB instead of one per 4 KB takes about two fifths
# off every start, and a plain ctest starts the kit some three hundred times.
# What the tests check is the same either way. A GLIBC_TUNABLES of the
# caller's own is left as it is.
if(NOT DEFINED ENV{GLIBC_TUNABLES})
  set(ENV{GLIBC_TUNABLES} "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=33554432")
endif()
