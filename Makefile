# Thin front door over the CMake presets.
JOBS ?= $(shell nproc)

# The packages are looked at once per make: a target that needs them runs $(DEPS), which the
# recursive makes of `make test` skip (DEPS_CHECKED is passed down to them).
DEPS = $(if $(DEPS_CHECKED),:,./scripts/ensure-deps)
SUBMAKE = $(MAKE) --no-print-directory DEPS_CHECKED=1

# Every test and benchmark runs with a home of its own, never the real one (see the script).
IN_TEMP_HOME = ./scripts/with-temp-home

.PHONY: play build check test deps clean fuzz soak web serve-web bench bench-smoke bench-web \
  bench-build deb deb-lint install lint windows lint-windows

# Builds the release game if need be and starts it; on a machine without the tools to build it,
# installs them (as root) or names them.
play: build
	./build/release/mudfangs

build:
	$(DEPS) --release
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

deps:
	$(DEPS)

# The loop for an edit: the debug build and its tests, nothing installed, linted or fuzzed, and
# without the long crash test (label crash), which make test runs after them.
check:
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	$(IN_TEMP_HOME) ctest --preset debug --label-exclude crash

# The whole suite, as CI runs it: formatting and clang-tidy, the package through lintian, a short
# run of each fuzzer, then the tests plainly (the Windows edition's among them, under wine) and as
# macOS and the BSDs build (strict POSIX, the poll() wait), each benchmark tool once, the web
# edition in headless Chromium, and the tests under AddressSanitizer and UBSan.
test: deps
	$(SUBMAKE) lint
	$(SUBMAKE) deb-lint
	$(IN_TEMP_HOME) ./fuzz/run all $(FUZZ_SECONDS)
	$(SUBMAKE) windows
	cmake --preset debug -DMUDFANGS_WINDOWS_EXE=$(CURDIR)/build/windows/mudfangs.exe >/dev/null
	$(SUBMAKE) check
	$(IN_TEMP_HOME) ctest --preset debug --label-regex crash
	cmake --preset posix >/dev/null && cmake --build --preset posix -j $(JOBS) && $(IN_TEMP_HOME) ctest --preset posix
	$(SUBMAKE) bench-smoke
	$(SUBMAKE) web
	$(IN_TEMP_HOME) node --test tests/web/
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	$(IN_TEMP_HOME) ctest --preset asan

# Each fuzzer for FUZZ_SECONDS from its seed corpus; fuzz/run NAME SECONDS runs one of them.
FUZZ_SECONDS ?= 30
fuzz: deps
	$(IN_TEMP_HOME) ./fuzz/run all $(FUZZ_SECONDS)

# The web edition in build/web: the game in WebAssembly, its page and xterm.js.
NPM_STAMP := node_modules/.package-lock.json
$(NPM_STAMP): package.json package-lock.json
	npm ci --no-audit --no-fund
web: deps $(NPM_STAMP)
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The Windows console edition, cross-compiled: build/windows/mudfangs.exe and its zip.
windows:
	$(DEPS) --release g++-mingw-w64-x86-64-posix librsvg2-bin icoutils zip
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

# clang-tidy over the Windows part as the windows build compiles it, against mingw-w64's headers.
MINGW_CXX := /usr/lib/gcc/x86_64-w64-mingw32/12-posix/include/c++
lint-windows: deps
	cmake --preset windows >/dev/null
	clang-tidy -quiet -p build/windows --extra-arg=--target=x86_64-w64-mingw32 \
	  --extra-arg=-nostdinc++ --extra-arg=-isystem$(MINGW_CXX) \
	  --extra-arg=-isystem$(MINGW_CXX)/x86_64-w64-mingw32 src/platform/windows/*.cpp \
	  >build/lint-windows.log 2>&1 || { grep -E 'error:|warning:' build/lint-windows.log | sort -u; exit 1; }

# Serves build/web on 127.0.0.1 at the port it prints (PORT=N to choose one).
PORT ?= 8000
serve-web: web
	node web/serve.mjs $(PORT)

# Transfer size, time to the title, key to echo and the memory of a long session, in Chromium,
# then Lighthouse's scores on its throttled phone and on desktop.
bench-web: web
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target mudfangs_web_model
	$(IN_TEMP_HOME) node bench/web.mjs
	$(IN_TEMP_HOME) node bench/lighthouse.mjs

# Peak memory and stack of the release game after a thousand and a million piped scenes.
soak:
	./scripts/soak

clean:
	rm -rf build

# Every benchmark (scripts/bench says which): the scenes in process, then the real executable
# through a pseudo-terminal, its instructions per line read under callgrind, and the game beside
# its peers. bench-smoke starts each tool once on a tiny input, to see that all of them still run.
bench-build: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
bench: bench-build
	$(IN_TEMP_HOME) ./scripts/bench
bench-smoke: bench-build
	$(IN_TEMP_HOME) ./scripts/bench --smoke

# A Debian package of the release build, in build/release: the icons need rsvg-convert, and the
# package's dependencies dpkg-shlibdeps.
deb: build
	$(DEPS) --release librsvg2-bin dpkg-dev file
	cd build/release && rm -f mudfangs_*.deb && cpack -G DEB

# The package must pass lintian with no error and no warning, and hold what desktops look for.
deb-lint: deb
	lintian --fail-on error,warning build/release/mudfangs_*.deb
	$(IN_TEMP_HOME) bash tests/packaging/desktop_test.sh --deb build/release/mudfangs_*.deb

PREFIX ?= /usr/local
install: build
	$(DEPS) --release librsvg2-bin
	cmake --install build/release --prefix $(PREFIX)

# clang-format over the whole tree, and clang-tidy with the compile commands of the preset build
# that compiles each part: PRESET:DIRECTORIES, the directories split by commas. The browser
# backend and web/ are checked as the web build compiles them, against Emscripten's own headers,
# without that build (which needs npm ci first).
LINT_PARTS := debug:src,tests bench:bench fuzz:fuzz
EMSCRIPTEN_SYSROOT := /usr/share/emscripten/cache/sysroot
WEB_LINT_FILES := src/platform/browser.cpp src/platform/web_main.cpp web/soak.cpp web/colour_order.cpp
WEB_LINT_FLAGS := -std=c++20 -fexceptions -Isrc -DMUDFANGS_VERSION='"lint"' \
  --target=wasm32-unknown-emscripten --sysroot=$(EMSCRIPTEN_SYSROOT) \
  -isystem $(EMSCRIPTEN_SYSROOT)/include/compat -isystem $(EMSCRIPTEN_SYSROOT)/include/c++/v1 \
  -isystem $(EMSCRIPTEN_SYSROOT)/include
# The shell scripts: those of scripts/ that start with a shell, fuzz/run and the tests' own.
SHELL_SCRIPTS = $(shell grep -l '^\#!.*sh$$' scripts/* fuzz/run) $(wildcard tests/*/*.sh)
# The JavaScript of the page, its tests and its benchmarks: ESLint (pinned in package-lock.json)
# with eslint.config.mjs.
JS_FILES = $(wildcard web/*.js web/*.mjs tests/web/*.mjs bench/*.mjs) eslint.config.mjs
lint: deps $(NPM_STAMP)
	./scripts/check-layers
	shellcheck $(SHELL_SCRIPTS)
	node_modules/.bin/eslint --max-warnings 0 $(JS_FILES)
	find src tests bench fuzz web \( -name '*.cpp' -o -name '*.hpp' -o -name '*.c' -o -name '*.h' \) \
	  -print0 | xargs -0 clang-format --dry-run --Werror
	for part in $(LINT_PARTS); do \
	  preset=$${part%%:*}; dirs=$${part#*:}; \
	  cmake --preset $$preset >/dev/null || exit 1; \
	  log=build/lint-$$preset.log; \
	  run-clang-tidy -quiet -j $(JOBS) -p build/$$preset "^$(CURDIR)/($$(echo $$dirs | tr , '|'))/" \
	    >$$log 2>&1 || { grep -E 'error:|warning:' $$log | sed 's/\x1b\[[0-9;]*m//g' | sort -u; exit 1; }; \
	done
	clang-tidy -quiet $(WEB_LINT_FILES) -- $(WEB_LINT_FLAGS) \
	  >build/lint-web.log 2>&1 || { grep -E 'error:|warning:' build/lint-web.log | sort -u; exit 1; }
	$(SUBMAKE) lint-windows
