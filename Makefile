# Thin wrapper: install what is missing, configure and build with CMake, run.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WIN_BUILD  ?= build-windows
WIN_APP_BUILD ?= build-windows-app
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=
# WERROR=ON turns compiler warnings into errors, as .ci/run builds.
WERROR     ?= OFF

.PHONY: deps configure build run test test-asan deb test-package test-windows test-windows-core windows-app windows-package test-windows-app bench fuzz install clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/orvane

test: build test-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The numeric core and its tests once more, under ASan and UBSan.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DORVANE_WERROR=$(WERROR) -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_GUI=OFF -DORVANE_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The Debian package, by debhelper in a scratch copy of the working tree:
# $(DEB_BUILD)/orvane_<version>_<arch>.deb. Installs its own packages; `make
# test` does not need them.
deb:
	@bash scripts/install-deps.sh package
	bash scripts/build-deb.sh $(DEB_BUILD) $(JOBS)

# The package checked by lintian, unpacked and tried as a user's machine
# would use it (tests/package/deb_test.sh).
test-package: deb
	bash tests/package/deb_test.sh $(DEB_BUILD)/orvane_$$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)_$$(dpkg-architecture -qDEB_HOST_ARCH).deb $(DEB_BUILD)/test

# Everything for Windows, tested under wine: the core first, then the window.
# Installs its own packages; `make test` does not need them.
test-windows:
	$(MAKE) --no-print-directory test-windows-core
	$(MAKE) --no-print-directory test-windows-app

# interp/, cam/, orvane-table and their tests cross-built for 64-bit Windows
# and run under wine.
test-windows-core:
	@bash scripts/install-deps.sh windows
	cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DORVANE_WERROR=$(WERROR) -DORVANE_GUI=OFF -DORVANE_BENCH=OFF
	cmake --build $(WIN_BUILD) -j $(JOBS)
	bash scripts/test-windows.sh $(WIN_BUILD) -j $(JOBS)

# orvane.exe, self-contained, against a static Qt built from Debian's qt6-base
# source package (scripts/build-windows-qt.sh: the first run builds and caches
# it outside the clone, which takes a while; later runs reuse it).
windows-app:
	@bash scripts/install-deps.sh windows-app
	bash scripts/configure-windows-app.sh $(WIN_APP_BUILD) -j $(JOBS) -DORVANE_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build $(WIN_APP_BUILD) -j $(JOBS) --target orvane orvane-table

# A zip and an installer (NSIS) for Windows users, with the licence texts,
# and the sources that relink the program against another Qt.
windows-package: windows-app
	bash scripts/windows-package.sh $(WIN_APP_BUILD) $(WIN_APP_BUILD)/package

# The graph and window tests built for Windows and run under wine on Qt's
# offscreen platform, the program once on the real windows platform plugin in
# a private X server, and the installer installing, starting and uninstalling.
test-windows-app: windows-package
	cmake --build $(WIN_APP_BUILD) -j $(JOBS) --target graph_tests app_tests app_out_of_memory_tests app_scaled_screen_tests \
	  app_lost_work_tests orvane_autosave_child
	bash scripts/test-windows.sh $(WIN_APP_BUILD) -j $(JOBS) -R '^(graph|app)_'
	bash tests/app/windows_smoke_test.sh $(WIN_APP_BUILD)
	bash tests/app/windows_package_test.sh $(WIN_APP_BUILD)/package/orvane-*-setup.exe $(WIN_APP_BUILD)/package-test

# The reference script of bench_table_vs_scipy needs pandas and SciPy.
bench: build
	@bash scripts/install-deps.sh bench
	@set -e; for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DORVANE_WERROR=$(WERROR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_FUZZ=ON -DORVANE_GUI=OFF -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; for f in $(FUZZ_BUILD)/bin/fuzz_*; do [ -x "$$f" ] || continue; echo "== $$f"; \
	  mkdir -p fuzz/corpus-run/$$(basename $$f); \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) fuzz/corpus-run/$$(basename $$f) fuzz/corpus/$$(basename $$f); done

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) $(WIN_APP_BUILD) $(DEB_BUILD)
