# cpp-httplib (Debian's libcpp-httplib-dev) for the tests that start a local HTTP server. Its
# compile definitions must match how the shared library was built, so they come from its
# pkg-config file. GLOBAL so every test folder can link the one target.
if(NOT TARGET PkgConfig::CPP_HTTPLIB)
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET GLOBAL cpp-httplib)
endif()
