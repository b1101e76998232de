# The commands of the README: `make run`, `make test` and `make package`.
# Each installs the Debian packages it is missing, configures and builds.

BUILD      ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DEPS  = cmake make g++ pkg-config libgtest-dev libgmock-dev libcli11-dev qt6-base-dev libgl-dev
# The .deb: help2man writes tornaline-cli.1 from --help; CPack finds the programs' libraries
# with file and dpkg-dev's dpkg-shlibdeps.
PACKAGE_DEPS = help2man file dpkg-dev
TEST_DEPS   = linuxcnc-uspace python3 desktop-file-utils xvfb xauth $(WEB_DEPS) chromium \
              $(PACKAGE_DEPS) lintian appstream
# The browser build: Debian's emscripten, whose optimizer needs acorn from Debian's node modules.
WEB_DEPS    = emscripten node-acorn nodejs
RUN_DEPS    = libqt6widgets6 qt6-qpa-plugins

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test build deps test-deps clean web web-test-deps package package-deps

# Installs only what dpkg does not already have; does nothing when all are there.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(BUILD_DEPS) $(RUN_DEPS))

test-deps: deps
	$(call install_missing,$(TEST_DEPS))

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

test: test-deps web web-test-deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

package-deps: deps
	$(call install_missing,$(PACKAGE_DEPS))

# The Debian package, $(BUILD)/tornaline_<version>_<architecture>.deb; install it with
# `sudo apt install ./$(BUILD)/tornaline_*.deb`.
package: package-deps build
	cd $(BUILD) && cpack -G DEB

# The engine in WebAssembly with its page, in $(WEB_BUILD)/site: serve that folder with any
# static web server (python3 -m http.server) and open it.
WEB_BUILD = build-web
web:
	$(call install_missing,$(WEB_DEPS))
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# What the browser test drives chromium with, from the npm registry, as locked.
web-test-deps:
	@command -v npm >/dev/null || $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends npm
	@cd tests/web && if ! cmp -s package-lock.json node_modules/.tornaline-lock; then \
	  npm ci --no-audit --no-fund && cp package-lock.json node_modules/.tornaline-lock; fi

EXAMPLE = docs/examples/vase.nc

# Starts the window; without a display (or without Qt), converts the example fragment instead.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ -x $(BUILD)/app/tornaline ]; then \
	  exec $(BUILD)/app/tornaline; \
	fi; \
	if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found: converting $(EXAMPLE) with tornaline-cli instead."; \
	else \
	  echo "The window was not built (no Qt 6): converting $(EXAMPLE) with tornaline-cli instead."; \
	fi; \
	out=$$(mktemp -d)/"vase Profile.nc"; \
	$(BUILD)/tornaline-cli --header F300 --clearance 20 $(EXAMPLE) "$$out"; \
	[ $$? -ne 1 ] || exit 1; \
	echo "Output written to $$out"

clean:
	rm -rf $(BUILD)

# Fuzzing: `make fuzz SECONDS=N` runs each libFuzzer target for N seconds and fails on any finding.
SECONDS   ?= 60
FUZZ_DEPS  = clang libclang-rt-14-dev
FUZZ_BUILD = build-fuzz
FUZZ_TARGETS = NumberTextFuzz ConversionFuzz RunFuzz FieldsFuzz SettingsFuzz
FUZZ_FLAGS = -max_total_time=$(SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/
# The whole run's options, one byte each ahead of the fragment (tests/fuzz/RunFuzz.cpp): each
# fixture is a seed with every one of these, sixteen bytes as octal escapes; tests/fuzz/seeds/run
# adds a fragment of coordinates near the largest double.
RUN_SEED_OPTIONS = \
  '\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' \
  '\1\1\7\1\2\1\2\3\0\0\0\0\0\0\0\0' \
  '\2\2\0\5\10\16\3\4\3\256\0\0\0\0\0\0' \
  '\1\0\2\0\2\0\2\0\4\11\0\0\0\0\0\0' \
  '\0\0\0\0\2\0\2\0\0\0\2\0\24\0\0\0'

.PHONY: fuzz
fuzz: deps
	$(call install_missing,$(FUZZ_DEPS))
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORNALINE_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@for d in numbers conversion run fields settings; do mkdir -p $(FUZZ_BUILD)/corpus/$$d $(FUZZ_BUILD)/seeds/$$d; done
	@find tests/fixtures docs/examples -type f -size -64k -exec cp {} $(FUZZ_BUILD)/seeds/conversion/ \; 2>/dev/null; true
	@n=0; for options in $(RUN_SEED_OPTIONS); do n=$$((n + 1)); \
	  for f in $(FUZZ_BUILD)/seeds/conversion/*; do \
	    { printf "$$options"; cat "$$f"; } > "$(FUZZ_BUILD)/seeds/run/$$n-$$(basename "$$f")"; \
	  done; done
	$(FUZZ_BUILD)/tests/fuzz/NumberTextFuzz $(FUZZ_FLAGS) $(FUZZ_BUILD)/corpus/numbers tests/fuzz/seeds/numbers
	$(FUZZ_BUILD)/tests/fuzz/ConversionFuzz $(FUZZ_FLAGS) -max_len=65536 -dict=tests/fuzz/gcode.dict \
	  $(FUZZ_BUILD)/corpus/conversion $(FUZZ_BUILD)/seeds/conversion
	$(FUZZ_BUILD)/tests/fuzz/RunFuzz $(FUZZ_FLAGS) -max_len=8192 -dict=tests/fuzz/gcode.dict \
	  $(FUZZ_BUILD)/corpus/run $(FUZZ_BUILD)/seeds/run tests/fuzz/seeds/run
	$(FUZZ_BUILD)/tests/fuzz/FieldsFuzz $(FUZZ_FLAGS) $(FUZZ_BUILD)/corpus/fields tests/fuzz/seeds/fields
	$(FUZZ_BUILD)/tests/fuzz/SettingsFuzz $(FUZZ_FLAGS) $(FUZZ_BUILD)/corpus/settings tests/fuzz/seeds/settings

# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD = build-asan

.PHONY: sanitize
sanitize: test-deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTORNALINE_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  ctest --output-on-failure -j $(JOBS)
