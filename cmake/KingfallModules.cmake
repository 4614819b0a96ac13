# Each top-level source folder is one module: an object library of every .cpp below it.
# Object libraries keep every object file (self-registering types would otherwise be dropped by the
# linker), so executables link all modules through kf_link_modules().

set_property(GLOBAL PROPERTY KF_MODULES "")

function(kf_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    else()
      target_link_libraries(${name} PUBLIC kf_third_party)
    endif()
    target_compile_definitions(${name} PUBLIC KF_SOURCE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
    # The heavy library headers almost every file includes are compiled once per module.
    target_precompile_headers(${name} PRIVATE <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
                              <functional> <memory> <string> <vector>)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    else()
      target_link_libraries(${name} INTERFACE kf_third_party)
      target_compile_definitions(${name} INTERFACE KF_SOURCE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY KF_MODULES ${name})
endfunction()

# Links every module's objects (and through them the third-party libraries) into an executable.
function(kf_link_modules target)
  get_property(modules GLOBAL PROPERTY KF_MODULES)
  foreach(m IN LISTS modules)
    get_target_property(type ${m} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${m}>)
    endif()
    target_link_libraries(${target} PRIVATE ${m})
  endforeach()
endfunction()
