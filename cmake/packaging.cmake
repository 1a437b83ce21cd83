# The Debian package, built by CPack ("./scripts/package"): the program in bin/, the
# shipped data in share/vantolo/, dependencies from the shared libraries it links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantolo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vantolo Team")
set(CPACK_PACKAGE_CONTACT "The Vantolo Team <team@vantolo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "English typing drill and reading practice for Japanese speakers")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vantolo shows a Japanese sentence and the learner types its English\n"
    "translation, every key judged at once; the practice figures are kept in the\n"
    "lesson file. Sentences are read aloud in English and Japanese, whole English\n"
    "texts can be listened to with pause and resume, and lessons are written and\n"
    "checked in the built-in editor. Graded lessons and reading texts are included.\n"
    "The user interface is Japanese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vantolo.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them: the X11 platform plugin, the
# SVG image plugin (the characters' pictures), the sound, speech, reading and help
# libraries (opened on first use), the speech and reading data and the Japanese fonts.
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, libsdl2-2.0-0 (>= 2.0.12), libespeak-ng1 (>= 1.51), libmecab2, libchm1, libflite1, "
    "espeak-ng-data, mecab-ipadic-utf8, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
