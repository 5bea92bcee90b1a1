# Writes the suite's font configuration SUITE_FONTS_CONF: the system's (SYSTEM_FONTS_CONF) with
# its cache folders left out and SUITE_FONTS_CACHE the only one (why: fonts.conf.in). Included
# by suite.cmake, and run by fonts_test.sh:
#
#   cmake -DSYSTEM_FONTS_CONF=FILE -DSUITE_FONTS_CACHE=FOLDER -DSUITE_FONTS_CONF=FILE \
#     -P fonts_conf.cmake
file(READ ${SYSTEM_FONTS_CONF} SYSTEM_FONTS_RULES)
string(REGEX REPLACE "^.*<fontconfig>(.*)</fontconfig>.*$" "\\1" SYSTEM_FONTS_RULES
       "${SYSTEM_FONTS_RULES}")
string(REGEX REPLACE "<cachedir[^>]*>[^<]*</cachedir>" "" SYSTEM_FONTS_RULES
       "${SYSTEM_FONTS_RULES}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${SUITE_FONTS_CONF} @ONLY)
