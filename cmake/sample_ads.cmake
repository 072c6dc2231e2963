# The sample ad packages: our own generator (tools/make_sample_ads.cpp with the families of
# tools/sample_ads/) writes build/sample_ads/ (adfeed.json, ads/, manifest.json), which the
# development backend serves with --ads. The tool is the only input, so the folder is written
# again whenever a definition changes; the manifest is written last.
file(GLOB ZT_SAMPLE_AD_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sample_ads/*.cpp)
add_executable(make_sample_ads tools/make_sample_ads.cpp ${ZT_SAMPLE_AD_SOURCES})
target_include_directories(make_sample_ads PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(make_sample_ads PRIVATE zt_warnings PkgConfig::LIBZIP PkgConfig::STB OpenSSL::Crypto
                      nlohmann_json::nlohmann_json)

set(ZT_SAMPLE_ADS_DIR ${CMAKE_BINARY_DIR}/sample_ads)
add_custom_command(OUTPUT ${ZT_SAMPLE_ADS_DIR}/manifest.json
  COMMAND make_sample_ads ${ZT_SAMPLE_ADS_DIR}
  DEPENDS make_sample_ads
  COMMENT "Writing the sample ad packages" VERBATIM)
add_custom_target(sample_ads ALL DEPENDS ${ZT_SAMPLE_ADS_DIR}/manifest.json)
