#!/usr/bin/env python3
"""The layer check on small project trees: each tree holds one kind of fault (or none), and the check
must name exactly that fault."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(HERE, 'check_layers.py')


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as f:
        f.write(text)


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix='layers')
        self.addCleanup(shutil.rmtree, self.root)
        os.makedirs(os.path.join(self.root, 'cmake'))
        shutil.copy(os.path.join(ROOT, 'cmake', 'Layers.cmake'), os.path.join(self.root, 'cmake', 'Layers.cmake'))
        os.makedirs(os.path.join(self.root, 'Shared Code', 'tablerows'))
        write(self.root, 'model/include/ITBTagProcessorRuns.h', '#pragma once\n')
        write(self.root, 'ui/include/ITBUIDialogs.h', '#pragma once\n')
        write(self.root, 'host/include/base/PMString.h', '#pragma once\n')
        write(self.root, 'host/base/PMString.cpp', '#include "base/PMString.h"\n')
        # records (4) builds on core (1); tagproc (16) on records; the UI's core on the interfaces.
        write(self.root, 'model/core/CMakeLists.txt', 'tz_model_subsystem(core SOURCES a.cpp DEPENDS host_base)\n')
        write(self.root, 'model/core/TBCore.h', '#pragma once\n')
        write(self.root, 'model/core/TBCore.cpp', '#include "TBCore.h"\n#include "ITBTagProcessorRuns.h"\n')
        write(self.root, 'model/records/CMakeLists.txt',
              'tz_model_subsystem(records SOURCES a.cpp DEPENDS tz_model_core)\n')
        write(self.root, 'model/records/TBRecord.h', '#pragma once\n#include "TBCore.h"\n')
        write(self.root, 'model/records/TBRecord.cpp', '#include "TBRecord.h"\n#include "base/PMString.h"\n')
        write(self.root, 'model/tagproc/CMakeLists.txt',
              'tz_model_subsystem(tagproc SOURCES a.cpp\n  DEPENDS tz_model_records tz_model_core)\n')
        write(self.root, 'model/tagproc/TBFrameProcessorManager.h', '#pragma once\n#include "TBRecord.h"\n')
        write(self.root, 'model/tagproc/TBFrameProcessorManager.cpp', '#include "TBFrameProcessorManager.h"\n')
        write(self.root, 'ui/core/CMakeLists.txt',
              'tz_plugin_subsystem(tz_ui_core SOURCES a.cpp DEPENDS tz_ui_interfaces tz_model_interfaces)\n')
        write(self.root, 'ui/core/TBUIPlugIn.cpp', '#include "ITBTagProcessorRuns.h"\n#include "ITBUIDialogs.h"\n')

    def check(self):
        run = subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True)
        faults = [line for line in run.stdout.splitlines() if not line.endswith('folders')]
        return run.returncode, faults

    def test_a_tree_that_follows_its_layers_passes(self):
        self.assertEqual(self.check(), (0, []))

    def test_each_fault_is_named(self):
        cases = [
            ('an upward include', 'model/records/TBRecordTags.cpp', '#include "TBFrameProcessorManager.h"\n',
             'model/records/TBRecordTags.cpp includes TBFrameProcessorManager.h of model/tagproc, a later subsystem'),
            ('an upward include by a relative path', 'model/core/TBWalk.cpp',
             '#include "../tagproc/TBFrameProcessorManager.h"\n',
             'model/core/TBWalk.cpp includes ../tagproc/TBFrameProcessorManager.h of model/tagproc, a later subsystem'),
            ('a declared downward include by a relative path', 'model/tagproc/TBRun.cpp',
             '#include "../records/TBRecord.h"\n',
             'model/tagproc/TBRun.cpp includes ../records/TBRecord.h by its path into model/records: include'),
            ('an interface including a folder\'s header', 'model/include/ITBRecordRuns.h',
             '#pragma once\n#include "../records/TBRecord.h"\n',
             'model/include/ITBRecordRuns.h includes ../records/TBRecord.h of model/records: the interfaces include'),
            ('an undeclared downward include', 'model/tagproc/TBRun.cpp', '#include "TBCoreMissing.h"\n', None),
            ('a plug-in folder of the model in the UI', 'ui/core/TBUIRecords.cpp', '#include "TBRecord.h"\n',
             'ui/core/TBUIRecords.cpp includes TBRecord.h of model/records: the plug-ins meet through'),
            ('the host including a plug-in folder', 'host/base/Walk.cpp', '#include "TBRecord.h"\n',
             'host/base/Walk.cpp includes TBRecord.h of model/records: the host knows nothing of the plug-ins'),
            ('shared code including a model folder', 'Shared Code/tablerows/TBRow.cpp', '#include "TBRecord.h"\n',
             'Shared Code/tablerows/TBRow.cpp includes TBRecord.h of model/records: shared code includes interfaces only'),
        ]
        for name, path, text, fault in cases:
            with self.subTest(name):
                self.setUp()
                write(self.root, path, text)
                if fault is None:
                    # A header of a folder the includer does not declare.
                    write(self.root, 'model/core/TBCoreMissing.h', '#pragma once\n')
                    write(self.root, 'model/tagproc/CMakeLists.txt',
                          'tz_model_subsystem(tagproc SOURCES a.cpp DEPENDS tz_model_records)\n')
                    fault = 'model/tagproc/TBRun.cpp includes TBCoreMissing.h of model/core, which model/tagproc/CMakeLists.txt does not declare'
                status, faults = self.check()
                self.assertEqual(status, 1)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(fault), faults[0])

    def test_build_files_may_not_reach_into_other_folders_or_upward(self):
        cases = [
            ('another folder on the include path',
             'tz_model_subsystem(records SOURCES a.cpp DEPENDS tz_model_core)\n'
             'target_include_directories(tz_model_records PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../tagproc)\n',
             'model/records/CMakeLists.txt puts ${CMAKE_CURRENT_SOURCE_DIR}/../tagproc on the include path'),
            ('a later folder declared',
             'tz_model_subsystem(records SOURCES a.cpp DEPENDS tz_model_core tz_model_tagproc)\n',
             'model/records (layer 4) declares model/tagproc (layer 16), a later subsystem'),
        ]
        for name, cmake, fault in cases:
            with self.subTest(name):
                self.setUp()
                write(self.root, 'model/records/CMakeLists.txt', cmake)
                status, faults = self.check()
                self.assertEqual(status, 1)
                self.assertTrue(any(f.startswith(fault) for f in faults), faults)

    def test_folders_of_one_layer_that_include_each_other_are_a_cycle(self):
        write(self.root, 'model/strings/CMakeLists.txt', 'tz_model_subsystem(strings SOURCES a.cpp DEPENDS tz_model_xml)\n')
        write(self.root, 'model/strings/TBStringUtils.h', '#pragma once\n#include "TBXMLNode.h"\n')
        write(self.root, 'model/xml/CMakeLists.txt', 'tz_model_subsystem(xml SOURCES a.cpp DEPENDS tz_model_strings)\n')
        write(self.root, 'model/xml/TBXMLNode.h', '#pragma once\n#include "TBStringUtils.h"\n')
        status, faults = self.check()
        self.assertEqual(status, 1)
        self.assertEqual(faults, ['folders in a cycle: model/strings model/xml'])


if __name__ == '__main__':
    unittest.main()
