# Libraries the platform builds on, found through pkg-config.
find_package(PkgConfig REQUIRED)

# Fonts: fontconfig finds the installed faces, FreeType reads them.
pkg_check_modules(INKSTRA_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(INKSTRA_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
list(APPEND PLATFORM_INCLUDE_LIBS PkgConfig::INKSTRA_FREETYPE PkgConfig::INKSTRA_FONTCONFIG)

# The font tests compare with FreeType itself; the test programs are made after
# this file is read, so the link is added once the folder is done.
function(inkstra_link_font_tests)
  if(TARGET platform_gdi_tests)
    target_link_libraries(platform_gdi_tests PRIVATE PkgConfig::INKSTRA_FREETYPE)
  endif()
endfunction()
cmake_language(DEFER CALL inkstra_link_font_tests)

# Surfaces are written to and read from PNG files through libpng.
find_package(PNG REQUIRED)
list(APPEND PLATFORM_INCLUDE_LIBS PNG::PNG)

# The X11 display backend shows the desktop in a window when X11 is there.
pkg_check_modules(INKSTRA_X11 REQUIRED IMPORTED_TARGET x11)
list(APPEND PLATFORM_INCLUDE_LIBS PkgConfig::INKSTRA_X11)

# The media devices: sound files through libsndfile, animations and videos
# through libavformat, libavcodec and libswscale, MIDI through FluidSynth, and
# the sound of people's runs through ALSA.
pkg_check_modules(INKSTRA_MEDIA REQUIRED IMPORTED_TARGET
  sndfile libavformat libavcodec libavutil libswscale alsa fluidsynth)
list(APPEND PLATFORM_INCLUDE_LIBS PkgConfig::INKSTRA_MEDIA)
