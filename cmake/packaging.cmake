# Debian package of everything the install rules install: the program, its
# data file, the desktop entry, the metainfo and the icons.
#   cmake -S . -B build-pkg -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
#   cmake --build build-pkg && cpack --config build-pkg/CPackConfig.cmake -B build-pkg
# Included at the end of the top-level CMakeLists.txt, after every install rule.

# The desktop entry's Path= is the data folder under CMAKE_INSTALL_PREFIX,
# fixed at configure time, so the package must install under that same prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "Debian package: files go under ${CMAKE_INSTALL_PREFIX}; "
                   "a package for the system wants -DCMAKE_INSTALL_PREFIX=/usr")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavimo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Tavimo developers")
set(CPACK_PACKAGE_CONTACT "Tavimo developers <tavimo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quiz for learning the twenty standard amino acids")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tavimo asks twenty questions a run about the standard amino acids of\n"
    "biochemistry: their one- and three-letter codes, formulas, size and\n"
    "weight, side-chain structure, polarity, charge, hydropathy and\n"
    "nutritive requirement, and gives the score at the end.")
set(CPACK_STRIP_FILES ON)
# Folders get the builder's umask otherwise (002 for an ordinary user on
# Debian 13), which lintian warns of and which makes other bytes.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavimo developers <tavimo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) turns the linked Qt and C++ libraries into Depends.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks for Liberation Sans first; without it captions may overlap.
# Version 2 is fonts-liberation from Debian 13 on, fonts-liberation2 before.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation (>= 1:2) | fonts-liberation2")

include(CPack)
