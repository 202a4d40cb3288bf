# The Debian package (scripts/package runs CPack on a Release build of the program).
# Its library dependencies come from the linked shared libraries (dpkg-shlibdeps); the
# encoders the program starts as processes are named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zephra-audio-converter)
set(CPACK_PACKAGE_VENDOR "The ZEPHRA! Audio Converter developers")
set(CPACK_PACKAGE_CONTACT "ZEPHRA! Audio Converter developers <audio-converter@zephra.example.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "audio converter with tempo and key changes")
set(CPACK_PACKAGE_DESCRIPTION
  "Collects audio files (MP3, WAV, OGG, WMA, AAC, MP4, M4A, MP2, FLAC, Opus, AIFF and WavPack) in a\n\
checklist and converts every checked file in one batch to WAV, MP3, WMA,\n\
OGG Vorbis, FLAC or Opus, with its own sample rate, channels and bit rate or quality, a\n\
tempo change without a pitch change and a key change without a tempo\n\
change. A preview player plays any listed file with the chosen settings.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zephra.example.com/audio_converter/audio_converter.htm")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "lame, vorbis-tools, flac, opus-tools, libqt6sql6-sqlite")
include(CPack)
