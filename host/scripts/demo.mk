# The command lines of `make run`'s demo, kept in one place: the Makefile includes this file
# and the tour's test (tests/host/demo_tour_test.cpp) reads these four lines, so both start
# the same programs with the same flags. $(BUILD_DIR) and $(CURDIR) are Make's (the build
# folder, the repository root); $$base and $$ca are the backend's address and CA file, the
# first two lines it prints, read by the shell at run time. Relative paths are taken from
# the folder the run starts in (the repository root under make).
DEMO_TZ = EET-2
DEMO_BACKEND_ARGS = --port 0 --certs $(BUILD_DIR)/devcerts --ads $(BUILD_DIR)/sample_ads
DEMO_APP_ARGS = --config $(CURDIR)/host/scripts/demo-settings.json --base-url $$base --ad-server $$base --ca-file $$ca
DEMO_TOUR_ARGS = --headless --device 1080x1920 --documents out/documents --script $(CURDIR)/host/scripts/demo.txt
