# Third-party libraries, all from Debian packages (tools/install-deps installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
if(KF_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(KF_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The libraries every module may use; the engine links them publicly.
add_library(kf_third_party INTERFACE)
target_link_libraries(kf_third_party INTERFACE
  PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::BULLET PkgConfig::IMGUI PkgConfig::STB
  glm::glm nlohmann_json::nlohmann_json pugixml::pugixml CURL::libcurl OpenSSL::Crypto Threads::Threads)
target_compile_definitions(kf_third_party INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
