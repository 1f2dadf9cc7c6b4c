# The program in the page (web/), built with Qt for WebAssembly.
include_guard(GLOBAL)

# Qt for WebAssembly links its programs to catch no C++ exception, but the
# window's constructor catches the data file's load error (TLoadError) to
# report it. Catching is allowed there only: a function that may catch makes
# each call that may throw through JavaScript. The names are the constructor's.
set(TAVIMO_WEB_CATCHING _ZN8TfTavimoC1EP7QWidget,_ZN8TfTavimoC2EP7QWidget)

# tavimo_web_catching(TARGET): compiles TARGET's catch blocks in those functions.
function(tavimo_web_catching target)
    target_compile_options(${target} PRIVATE "-sEXCEPTION_CATCHING_ALLOWED=${TAVIMO_WEB_CATCHING}")
endfunction()

# Qt's own link options, Asyncify included: only for the benchmark's builds
# that compare the page with the way it was linked before.
option(TAVIMO_WEB_ASYNCIFY "Link the page's programs with Asyncify, as Qt does (benchmark only)" OFF)

# tavimo_web_executable(TARGET [CATCHING]): links a program for the page, with
# what the page uses of its module: the file system and run dependencies to
# write the data file before main() runs, and Qt's own two text helpers.
# Programs made with qt_add_executable get the latter and the heap size from
# Qt; the program and the benchmark's bare window are plain executables.
function(tavimo_web_executable target)
    target_link_options(${target} PRIVATE
        "SHELL:-s EXPORTED_RUNTIME_METHODS=UTF16ToString,stringToUTF16,FS,addRunDependency,removeRunDependency"
        # Qt's size for its own programs: the heap need not grow while Qt starts.
        "SHELL:-s INITIAL_MEMORY=50MB")
    # Qt's platform target links every program with Asyncify, which lets a
    # nested event loop (QDialog::exec()) wait and rewrites the whole module
    # for it, a third of its size; our dialogs open without one. emcc takes a
    # setting's last value: as a library item this comes after Qt's options.
    if(NOT TAVIMO_WEB_ASYNCIFY)
        target_link_libraries(${target} PRIVATE -sASYNCIFY=0)
    endif()
    if(ARGV1 STREQUAL "CATCHING")
        # As a library item, so that it comes after Qt's link options.
        target_link_libraries(${target} PRIVATE -sDISABLE_EXCEPTION_CATCHING=0)
    endif()
endfunction()
