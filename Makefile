# make run          builds the program alone and starts it (needs a display)
# make test         builds both programs and runs every test (starts its own X servers)
# make test-repeat  runs every test RUNS times (10) and tells which failed how often
# make windows      cross-compiles hueplate.exe for Windows into build-win/
# make dist         the Debian package, hueplate.exe and SHA256SUMS, into dist/
# make bench        builds in Release and prints the benchmarks' table
# make check-fresh  runs make test on a fresh Debian root (as root; takes a while):
#                   RELEASE=bookworm (Debian 12, the default) or RELEASE=trixie (Debian 13)
BUILD ?= build
RUNBUILD ?= build-run
WINBUILD ?= build-win
DISTBUILD ?= build-dist
# Every date the build writes (package, manual, release notes) is the time of the last commit,
# unless set, and the exe's header holds none: two builds of one commit are byte for byte the
# same.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif
JOBS ?= $(shell nproc)
# Each build's settings are its preset's (CMakePresets.json, where an editor finds them too),
# in the folder asked for here: warnings are errors in every one, while a plain cmake of the
# sources leaves them warnings.
CMAKE_PRESET = cmake --preset

BENCHBUILD ?= build-bench
WINE_BENCH_ROOT = $(CURDIR)/$(BENCHBUILD)/wine

.PHONY: run test test-repeat test-build build windows dist bench check-fresh deps test-deps bench-deps windows-deps dist-deps \
        lint format clean

# Only the program: no tests, no sanitized build, no benchmarks, in a folder of its own; without
# a display it says so before anything else (scripts/run).
run:
	@scripts/run $(RUNBUILD) $(JOBS)

test: test-build
	cd $(BUILD) && { ctest --output-on-failure -j $$(( $(JOBS) * $$(cat slots_per_processor) )) \
	  --timeout 300 --output-junit junit.xml; \
	  status=$$?; $(CURDIR)/scripts/test_report slowest junit.xml; exit $$status; }

# The whole suite RUNS times over, at JOBS at once, and which tests failed in how many runs.
RUNS ?= 10
test-repeat: test-build
	scripts/test_repeat $(BUILD) $(RUNS) $(JOBS)

# The tests build with the flags Debian compiles and links its packages with (dpkg-buildflags,
# as scripts/release_build takes them, less its path mapping): the whole tree is shown to build
# so, and the tests drive the program as it is packaged.
DEBIAN_FLAGS = export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-all"; \
  flags="-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)"; \
  ldflags="-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
test-build: test-deps windows
	$(DEBIAN_FLAGS); $(CMAKE_PRESET) test -B $(BUILD) "$$flags" "$$ldflags" \
	  -DHUEPLATE_WINDOWS_EXE=$(CURDIR)/$(WINBUILD)/hueplate.exe >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

build:
	$(CMAKE_PRESET) test -B $(BUILD) -DHUEPLATE_WINDOWS_EXE=$(CURDIR)/$(WINBUILD)/hueplate.exe >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

windows: windows-deps
	$(CMAKE_PRESET) windows -B $(WINBUILD) >/dev/null
	cmake --build $(WINBUILD) -j $(JOBS)

# Start-up from exec to the first complete picture, measured from outside in a private X server,
# against a bare Qt window (and, for the Windows build under Wine, a minimal Win32 window); then
# the handlers on real surfaces.
# Both start-ups run as on a desktop, with a D-Bus session bus: once on a font-poor system
# (bench/fonts-few.conf: DejaVu and Liberation only) and once on a desktop's font set (the Noto
# families, which bench-deps installs).
STARTUP_LINUX = $(BENCHBUILD)/bench/startup_bench 15 "hueplate=$(CURDIR)/$(BENCHBUILD)/hueplate" \
  Hueplate "bare Qt window=$(CURDIR)/$(BENCHBUILD)/bench/baseline" Baseline 2>/dev/null
bench: bench-deps windows
	$(CMAKE_PRESET) bench -B $(BENCHBUILD) >/dev/null
	cmake --build $(BENCHBUILD) -j $(JOBS)
	@echo "== Start-up (Linux), few fonts: $$(FONTCONFIG_FILE=$(CURDIR)/bench/fonts-few.conf fc-list | wc -l) faces"
	@FONTCONFIG_FILE=$(CURDIR)/bench/fonts-few.conf dbus-run-session -- $(STARTUP_LINUX)
	@echo "== Start-up (Linux), a desktop's font set: $$(fc-list | wc -l) faces"
	@dbus-run-session -- $(STARTUP_LINUX)
	@echo "== Start-up (Windows build under Wine, into a Wine session kept up as a running system is)"
	@tests/wine/make_prefix.sh $(WINE_BENCH_ROOT)
	@HUEPLATE_TEST_SESSION=bench $(BENCHBUILD)/bench/startup_bench \
	  "--keep=$(CURDIR)/tests/wine/run_exe.sh $(WINE_BENCH_ROOT) $(CURDIR)/$(WINBUILD)/wine_keeper.exe" 11 \
	  "hueplate.exe=$(CURDIR)/tests/wine/run_exe.sh $(WINE_BENCH_ROOT) $(CURDIR)/$(WINBUILD)/hueplate.exe" Hueplate \
	  "minimal Win32 window=$(CURDIR)/tests/wine/run_exe.sh $(WINE_BENCH_ROOT) $(CURDIR)/$(WINBUILD)/win32_minimal.exe" Baseline
	@echo "== Windows executables"
	@ls -l $(WINBUILD)/hueplate.exe $(WINBUILD)/win32_minimal.exe | awk '{printf "%-32s %8d bytes\n", $$9, $$5}'
	@echo "== Clipboard requests from windows destroyed at once, for 6 s (Linux)"
	@$(BENCHBUILD)/bench/selection_flood_bench 6 $(CURDIR)/$(BENCHBUILD)/hueplate
	@echo "== Handlers on real Qt surfaces (offscreen)"
	@$(BENCHBUILD)/bench/handlers_bench --benchmark_counters_tabular=true 2>/dev/null

dist: dist-deps windows
	scripts/release_build $(DISTBUILD)
	rm -rf dist && mkdir -p dist
	cp $(DISTBUILD)/hueplate_*_amd64.deb $(WINBUILD)/hueplate.exe dist/
	cd dist && sha256sum hueplate_*_amd64.deb hueplate.exe > SHA256SUMS && sha256sum -c SHA256SUMS

# The whole suite on a fresh Debian root, as a newcomer's machine would run it.
RELEASE ?= bookworm
check-fresh: test-deps
	tests/fresh/check_fresh.sh $(CURDIR) $(CURDIR)/$(BUILD)/fresh $(RELEASE)

# Packages install without the sources' date: a font package's trigger would otherwise write the
# system's font caches dated no later than it (fontconfig's reproducible caches), out of date at
# once, and every program started afterwards would scan every font.
deps:
	@env -u SOURCE_DATE_EPOCH scripts/install_deps

dist-deps:
	@env -u SOURCE_DATE_EPOCH scripts/install_deps dist

bench-deps:
	@env -u SOURCE_DATE_EPOCH scripts/install_deps bench

test-deps:
	@env -u SOURCE_DATE_EPOCH scripts/install_deps test

windows-deps:
	@env -u SOURCE_DATE_EPOCH scripts/install_deps windows

lint: build windows
	scripts/lint $(BUILD) '$(CURDIR)/(program|toolkit|chart|copy|tests)/'
	$(CMAKE_PRESET) bench -B $(BENCHBUILD) >/dev/null
	scripts/lint $(BENCHBUILD) '$(CURDIR)/bench/' -extra-arg=-Wno-unknown-warning-option
	scripts/lint --windows $(WINBUILD) '$(CURDIR)/(toolkit|program)/win32/'
	scripts/format_check

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(RUNBUILD) $(WINBUILD) $(DISTBUILD) $(BENCHBUILD) dist
