# The build information text: written into the build folder at every build (by WriteBuildInfo.cmake)
# with the project, its version, the build date in UTC and the git commit when the source is a git
# checkout. The start-up module reads it when the assets carry no resources/BuildInfo of their own.

set(KF_BUILD_INFO_FILE ${CMAKE_BINARY_DIR}/BuildInfo)
add_custom_target(kf_build_info
  COMMAND ${CMAKE_COMMAND} -DOUT=${KF_BUILD_INFO_FILE} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DPROJECT=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
          -P ${CMAKE_SOURCE_DIR}/cmake/WriteBuildInfo.cmake
  BYPRODUCTS ${KF_BUILD_INFO_FILE}
  COMMENT "Writing BuildInfo")
target_compile_definitions(korva_startup PRIVATE KF_BUILD_INFO_FILE="${KF_BUILD_INFO_FILE}")
add_dependencies(korva_startup kf_build_info)
