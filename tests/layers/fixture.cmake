# The part of a fixture project that every fixture shares: the repository's
# build conventions and layer table over a stand-in platform.
include(${INKSTRA_ROOT}/cmake/Inkstra.cmake)
add_library(platform INTERFACE)
inkstra_register_layered(platform platform)
