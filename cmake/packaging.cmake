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
# Stripped by our own step (all the sections Debian drops), not by CPack's.
set(CPACK_STRIP_FILES OFF)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip-package.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linked library names them (the package test lists what
# the running program maps and finds each object's package here or below these):
# the SQLite driver of Qt SQL ("History.db"), the SVG image and icon plugins (the
# characters' pictures), Qt's Japanese strings for the standard dialogs, the sound,
# speech, reading and help libraries (opened on first use), the speech and reading
# data and the Japanese fonts. The X11 platform plugin comes with libqt6gui6, which
# the linked libraries already name.
string(CONCAT CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6svg6, qt6-translations-l10n, "
    "libsdl2-2.0-0 (>= 2.0.12), libespeak-ng1 (>= 1.51), libflite1, libmecab2, libchm1, "
    "espeak-ng-data, mecab-ipadic-utf8, fonts-ipafont-gothic, fonts-ipafont-mincho")
# The native Wayland platform, for those who set QT_QPA_PLATFORM=wayland.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
