# Thin front door over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play build test deps clean fuzz soak web serve-web bench-web

play: build
	./build/release/mudfangs

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

deps:
	./scripts/ensure-deps

# The whole suite, as CI runs it: formatting and clang-tidy, the package through lintian, a short
# run of each fuzzer, then the tests plainly, the web edition in headless Chromium, and the tests
# under AddressSanitizer and UBSan.
test: deps
	$(MAKE) --no-print-directory lint
	$(MAKE) --no-print-directory deb-lint
	./fuzz/run all $(FUZZ_SECONDS)
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug
	$(MAKE) --no-print-directory web
	node --test tests/web/
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Each fuzzer for FUZZ_SECONDS from its seed corpus; fuzz/run NAME SECONDS runs one of them.
FUZZ_SECONDS ?= 30
fuzz: deps
	./fuzz/run all $(FUZZ_SECONDS)

# The web edition in build/web: the game in WebAssembly, its page and xterm.js.
NPM_STAMP := node_modules/.package-lock.json
$(NPM_STAMP): package.json package-lock.json
	npm ci --no-audit --no-fund
web: deps $(NPM_STAMP)
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# Serves build/web on 127.0.0.1 at the port it prints (PORT=N to choose one).
PORT ?= 8000
serve-web: web
	node web/serve.mjs $(PORT)

# Transfer size, time to the title, key to echo and the memory of a long session, in Chromium,
# then Lighthouse's scores on its throttled phone and on desktop.
bench-web: web
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target mudfangs_web_model
	node bench/web.mjs
	node bench/lighthouse.mjs

# Peak memory and stack of the release game after a thousand and a million piped scenes.
soak:
	./scripts/soak

clean:
	rm -rf build

.PHONY: bench deb deb-lint install lint

# Every benchmark: the scenes in process, then the real executable through a pseudo-terminal
# (the preloaded shim needs the dynamically linked twin), its instructions per line under
# callgrind, and the game beside its peers.
BENCH := build/bench
bench:
	./scripts/ensure-deps valgrind
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS)
	$(BENCH)/bench/mudfangs_bench
	$(BENCH)/bench/mudfangs_replay whole_game 0
	$(BENCH)/bench/mudfangs_replay whole_game 1000000
	$(BENCH)/bench/mudfangs_replay --record-clock $(BENCH)/won_game.txt
	$(BENCH)/bench/mudfangs_measure --game $(BENCH)/mudfangs_dynamic \
	  --script $(BENCH)/won_game.txt --trivial $(BENCH)/bench/mudfangs_trivial_start \
	  --shim $(BENCH)/bench/libmudfangs_io_events.so
	$(BENCH)/bench/mudfangs_transcript $(BENCH)/mudfangs_dynamic \
	  $(BENCH)/bench/libmudfangs_io_events.so $(BENCH)/won_game.txt $(BENCH)/won_game.bytes
	$(BENCH)/bench/mudfangs_instructions --game $(BENCH)/mudfangs
	$(BENCH)/bench/mudfangs_peers --game $(BENCH)/mudfangs \
	  --trivial $(BENCH)/bench/mudfangs_trivial_start

# A Debian package of the release build, in build/release.
deb: build
	cd build/release && rm -f mudfangs_*.deb && cpack -G DEB

# The package must pass lintian with no error and no warning, and hold what desktops look for.
deb-lint: deb
	lintian --fail-on error,warning build/release/mudfangs_*.deb
	bash tests/packaging/desktop_test.sh --deb build/release/mudfangs_*.deb

PREFIX ?= /usr/local
install: build
	cmake --install build/release --prefix $(PREFIX)

# clang-format and clang-tidy over the whole tree, with the compile commands of the preset build
# that compiles each part: PRESET:DIRECTORIES, the directories split by commas.
LINT_DIRS := $(wildcard src tests bench fuzz)
LINT_PARTS := debug:src,tests bench:bench fuzz:fuzz
lint: deps
	find $(LINT_DIRS) \( -name '*.cpp' -o -name '*.hpp' -o -name '*.c' -o -name '*.h' \) -print0 \
	  | xargs -0 clang-format --dry-run --Werror
	for part in $(LINT_PARTS); do \
	  preset=$${part%%:*}; dirs=$${part#*:}; \
	  [ -d "$${dirs%%,*}" ] || continue; \
	  cmake --preset $$preset >/dev/null || exit 1; \
	  log=build/lint-$$preset.log; \
	  run-clang-tidy -quiet -j $(JOBS) -p build/$$preset "^$(CURDIR)/($$(echo $$dirs | tr , '|'))/" \
	    >$$log 2>&1 || { grep -E 'error:|warning:' $$log | sed 's/\x1b\[[0-9;]*m//g' | sort -u; exit 1; }; \
	done
