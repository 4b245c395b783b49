# A hang guard for the tests that install and package the build.
set_tests_properties(Install.TheInstalledTorvRunsFromItsPrefix Install.ManualPagesRenderWithEverySection
                     DebianPackage.TheUnpackedTorvRunsFromItsRoot PROPERTIES TIMEOUT 900)
